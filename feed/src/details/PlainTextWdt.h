#pragma once

#include "ProjectFeedGlobal.h"
#include "details/AbsContentWdt.h"

class VQLabel;

// The content of a text record: its "text" as rich text (the parser has
// escaped everything the server sent).
class PROJECTFEED_TEST_EXPORT PlainTextWdt : public AbsContentWdt
{
    Q_OBJECT
public:
    PlainTextWdt(const QVariantHash& content, QWidget* parent);

    void initContent() override;

private:
    VQLabel* m_textLabel = nullptr;
};
