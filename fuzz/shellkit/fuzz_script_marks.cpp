// Layout scripts as any file in the script folder may hold them, decoded as
// the program decodes them: the marks only add statements (nothing of the
// script is lost or moved to another line), and a script that is valid stays
// valid once marked.
#include "FuzzInput.h"
#include "details/ScriptBlockMarks.h"

#include <QScriptEngine>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const QString mark = QStringLiteral("void 0;");
    const QString source = QString::fromUtf8(FuzzInput::bytes(data, size));
    const QString marked = markScriptBlocks(source);

    FUZZ_CHECK(marked.count(QLatin1Char('\n')) == source.count(QLatin1Char('\n')));
    FUZZ_CHECK((marked.size() - source.size()) % mark.size() == 0);
    FUZZ_CHECK(QString(marked).remove(mark) == QString(source).remove(mark));

    if (QScriptEngine::checkSyntax(source).state() == QScriptSyntaxCheckResult::Valid)
        FUZZ_CHECK(QScriptEngine::checkSyntax(marked).state() == QScriptSyntaxCheckResult::Valid);
    return 0;
}
