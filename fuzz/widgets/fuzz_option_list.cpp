// The option lists of the drop-down fields ("resources/combox/<name>") as any
// file may hold them: every entry has a text without the format's own
// characters, and a number or a text without quotes as its value; and what is
// read, written back in the format, reads back as the same entries.
#include "FuzzInput.h"
#include "details/OptionListText.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

using Entries = std::list<std::pair<QVariant, QString>>;

// The entries in the format: {"text":number,"text":"text",...}.
QByteArray written(const Entries& entries)
{
    QStringList pieces;
    for (const auto& [value, text] : entries) {
        const QString shown = value.userType() == QMetaType::Int ? QString::number(value.toInt())
                                                                 : QLatin1Char('"') + value.toString() + QLatin1Char('"');
        pieces.append(QLatin1Char('"') + text + QStringLiteral("\":") + shown);
    }
    return QByteArray("{") + pieces.join(QLatin1Char(',')).toUtf8() + '}';
}

// Entry by entry of the same kind, value and text (QVariant's own comparison
// would take 0 for "0").
bool same(const Entries& a, const Entries& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.first.userType() == y.first.userType() && x.first == y.first && x.second == y.second;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const QRegularExpression layout(QStringLiteral("[{} \\r\\n\\t\"]"));
    Entries entries;
    readOptionList(FuzzInput::bytes(data, size), entries);
    for (const auto& [value, text] : entries) {
        FUZZ_CHECK(!text.contains(layout) && !text.contains(QLatin1Char(',')));
        if (value.userType() == QMetaType::QString)
            FUZZ_CHECK(!value.toString().contains(layout));
        else
            FUZZ_CHECK(value.userType() == QMetaType::Int);
    }
    Entries again;
    readOptionList(written(entries), again);
    FUZZ_CHECK(same(again, entries));
    return 0;
}
