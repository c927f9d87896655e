// Helper process of the kill test: writes one batch of rows into a user's
// database and, when asked, stops in the middle of it (announcing "midway" on
// standard output) until it is killed; a stop at row <rows> comes after the
// commit, with the connection still open.
//
// Usage: osl_batch_writer <program folder> <user folder> <rows> <stop at row or -1>
#include "ORMSession.h"
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QTextCodec>

#include <csignal>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

class BatchRow : public ostrel::ORMObejctBase
{
public:
    explicit BatchRow(bool stopHere) : m_stopHere(stopHere) {}

    const char* relativeTable() const override { return "tb_users"; }
    const QStringList& primaryKeys() const override
    {
        static const QStringList keys{QStringLiteral("f_uin")};
        return keys;
    }
    const QStringList& queryFields() const override { return primaryKeys(); }

    // The batch reads each row's columns just before writing it: the rows
    // before this one are written, inside the open transaction.
    const ostrel::ORMColumnMap& metaData() const override
    {
        if (m_stopHere) {
            std::puts("midway");
            std::fflush(stdout);
            for (;;)
                pause();
        }
        return ORMObejctBase::metaData();
    }

private:
    bool m_stopHere;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    ProgramFolder::setPath(args.at(1));
    const int rows = args.at(3).toInt();
    const int stopAt = args.at(4).toInt();

    ostrel::ORMSession session;
    if (session.Open(args.at(2)) != 0)
        return 3;

    // Rows large enough that the batch outgrows the page cache and the engine
    // writes into its files before the commit.
    const QString filler(1000, QLatin1Char('x'));
    std::vector<BatchRow> objects;
    objects.reserve(size_t(rows));
    QList<const ostrel::IORMObejct*> batch;
    for (int i = 0; i < rows; ++i) {
        objects.emplace_back(i == stopAt);
        objects.back().setValue(QStringLiteral("f_uin"), QString::number(100000 + i));
        objects.back().setValue(QStringLiteral("f_name"), filler);
        batch << &objects.back();
    }
    try {
        session.create(batch);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "batch failed: %s\n", error.what());
        return 4;
    }
    if (stopAt == rows) {
        std::puts("midway");
        std::fflush(stdout);
        for (;;)
            pause();
    }
    std::puts("done");
    return 0;
}
