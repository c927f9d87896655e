#pragma once

#include "CloudDocViewGlobal.h"
#include "details/FileInfo.h"

#include <QLabel>

class VQLabel;

// The progress cell of a transfer row: direction, then the state or progress
// in the state's colour, then an error mark whose tool tip gives why an
// upload was refused.
class CLOUDDOCVIEW_TEST_EXPORT TransferStatusFrame : public QLabel
{
    Q_OBJECT
public:
    TransferStatusFrame();

    void setFileInfo(const FileInfo& info);

    // "下载", "上传", or nothing for other operators.
    static QString directionText(FileOperator fileOperator);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateStatusLabel();

    VQLabel* m_textLabel;
    VQLabel* m_colorLabel;
    VQLabel* m_errorLabel;
    FileInfo m_info;
};
