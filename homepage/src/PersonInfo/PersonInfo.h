#pragma once

#include "ItemValueContainer.h"

#include <QFrame>

class ComboxItemValueWidget;
class IBusinessCard;
class LineEditItemValueWidget;
class PictureFileWdt;
class ServerTextLabel;
class VQButton;
class VQLabel;

// A user's business card: avatar, name, company, company type, job, phone and
// location. The fields are form values bound by name to the card's columns;
// Ok checks them in order, writes them into the card and saves it in the
// address book. The card stays the caller's.
class PersonInfo : public QFrame
{
    Q_OBJECT
public:
    PersonInfo(IBusinessCard* card, QWidget* parent);
    ~PersonInfo() override;

    // Another user's card: nothing can be changed.
    void setReadOnly();
    // Shows the cached avatar (or the default picture) and fetches the current one.
    void loadAvatar();

signals:
    // The card was saved.
    void accept();

public slots:
    void onShowLocationDlg();
    void showJobType(int index);
    void onFinish();
    void switchToEditableStatus();
    void editingFinished();
    void textChanged(const QString& text);

private:
    void buildForm();
    void bindItemValues();

    IBusinessCard* m_card;
    ItemValueContainer m_items;
    PictureFileWdt* m_avatar = nullptr;
    LineEditItemValueWidget* m_name = nullptr;
    VQLabel* m_editName = nullptr;
    LineEditItemValueWidget* m_company = nullptr;
    ComboxItemValueWidget* m_companyType = nullptr;
    ComboxItemValueWidget* m_post = nullptr;
    LineEditItemValueWidget* m_phone = nullptr;
    ServerTextLabel* m_location = nullptr;
    VQButton* m_ok = nullptr;
};
