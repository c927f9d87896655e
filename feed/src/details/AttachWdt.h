#pragma once

#include "ProjectFeedGlobal.h"
#include "details/AbsContentWdt.h"

class VQButton;
class VQLabel;

// The content of a file record: the file's name and size; for an uploaded
// file "View" shows it among the project's cloud files.
class PROJECTFEED_TEST_EXPORT AttachWdt : public AbsContentWdt
{
    Q_OBJECT
public:
    AttachWdt(const QVariantHash& content, QWidget* parent);

    void initContent() override;

    // "0KB" .. "1023KB", then "1.5MB", "1.0GB".
    static QString sizeText(int bytes);

public slots:
    void onViewFile();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    VQLabel* m_nameLabel = nullptr;
    VQLabel* m_sizeLabel = nullptr;
    VQButton* m_viewButton = nullptr;
};
