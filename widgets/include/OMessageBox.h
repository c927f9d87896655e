#pragma once

#include "KXUIUtilityGlobal.h"
#include "VQDialog.h"

#include <memory>

class VQButton;

// A modal question box: the message in a read-only text area with a Yes and a
// No button under it. It opens with the focus on Yes (on No when Yes is
// hidden), its default button.
class KXUI_EXPORT OMessageBox : public VQDialog
{
    Q_OBJECT
public:
    OMessageBox(const QString& title, const QString& message, const QString& yesText,
                const QString& noText, QWidget* parent);
    // Yes and No under their usual names.
    OMessageBox(const QString& title, const QString& message, QWidget* parent);
    // A picture and the message, without a title bar.
    OMessageBox(const QString& message, QWidget* parent);
#ifndef OQTUTILS_BUILD
    // An empty box for boxes that build their own content.
    explicit OMessageBox(QWidget* parent);
#endif
    ~OMessageBox() override;

    // These apply to the boxes built with a title and a message.
    void setYesText(const QString& text);
    void setMessage(const QString& message);
    void setNoBtnVisible(bool visible);
    // The No button shows exactly when the text is not empty.
    void setNoText(const QString& text);

#ifndef OQTUTILS_BUILD
    // 1 after Yes; 0 after No or the close button.
    static int promptMsgBox(const QString& title, const QString& message, QWidget* parent);
#endif

protected:
    VQButton* getYesButton() const;
    void showEvent(QShowEvent* event) override;

private:
    struct Parts;

    void buildTextContent(const QString& title, const QString& message, const QString& yesText,
                          const QString& noText);
    void buildPictureContent(const QString& message);

    std::unique_ptr<Parts> m_parts;
};
