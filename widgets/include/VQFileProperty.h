#pragma once

#include "KXUIUtilityGlobal.h"

#ifndef OQTUTILS_BUILD
#include "VQDialog.h"
#else
#include <QFrame>
class IFrameMouseMoveState;
#endif

class PictureLabel;
class VQLabel;

// The property sheet of one cloud file: icon, name and size at the top, then
// uploader, type, location and creation time. It deletes itself when closed.
// In the older build it is a plain frame that any mouse button drags.
#ifndef OQTUTILS_BUILD
class KXUI_EXPORT VQFileProperty : public VQDialog
#else
class KXUI_EXPORT VQFileProperty : public QFrame
#endif
{
    Q_OBJECT
public:
    explicit VQFileProperty(QWidget* parent);
    ~VQFileProperty() override;

    // Long names and uploaders are shortened to fit one line.
    void setFileName(const QString& name);
    void setFileAuthor(const QString& author);
    // Shown as "<type>文件".
    void setFileType(const QString& type);
    void setFileLocation(const QString& location);
    void setFileSize(const QString& size);
    void setCreateTime(const QString& time);
    // The picture itself for a picture file, else the icon of the file type.
    void setFileIcon(const QString& fileName);

public slots:
    void onClose();

#ifdef OQTUTILS_BUILD
protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
#endif

private:
    PictureLabel* m_fileIcon;
    VQLabel* m_name;
    VQLabel* m_author;
    VQLabel* m_type;
    VQLabel* m_location;
    VQLabel* m_size;
    VQLabel* m_createTime;
};
