// The option lists of the drop-down fields ("resources/combox/<name>") as any
// file may hold them: every entry has a text without the format's own
// characters, and a number or a text without quotes as its value.
#include "FuzzInput.h"
#include "details/OptionListText.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const QRegularExpression layout(QStringLiteral("[{} \\r\\n\\t\"]"));
    std::list<std::pair<QVariant, QString>> entries;
    readOptionList(FuzzInput::bytes(data, size), entries);
    for (const auto& [value, text] : entries) {
        FUZZ_CHECK(!text.contains(layout) && !text.contains(QLatin1Char(',')));
        if (value.userType() == QMetaType::QString)
            FUZZ_CHECK(!value.toString().contains(layout));
        else
            FUZZ_CHECK(value.userType() == QMetaType::Int);
    }
    return 0;
}
