#pragma once

#include "CloudDocViewGlobal.h"

#include <QFrame>

// What the file views show in their middle while the project has no file: a
// picture, an invitation, a hint and an upload button. The button only
// announces the wish; the browser answers with its upload dialog.
class CLOUDDOCVIEW_TEST_EXPORT ShowEmptyWdt : public QFrame
{
    Q_OBJECT
public:
    explicit ShowEmptyWdt(QWidget* parent = nullptr);

signals:
    void startUpload();
};
