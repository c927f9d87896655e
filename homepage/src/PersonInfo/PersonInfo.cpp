/*
 * Builds the personal-information form over a business card that the caller owns and that must
 * outlive the form. The constructor loads resources, places every widget at a fixed position, then
 * binds the fields by column name to the card's row through m_items, which fills them from the
 * row. The name stays disabled until its pencil is clicked, disables itself again when editing
 * ends, and resizes itself to its text. Location is not a bound field: it is written straight into
 * the card. Ok collects the bound values back into the row and saves the card through ContactBook.
 */
#include "PersonInfo/PersonInfo.h"

#include "ComboxItemValueWidget.h"
#include "ContactBook.h"
#include "ItemValueRules.h"
#include "LineEditItemValueWidget.h"
#include "PersonInfo/NameFont.h"
#include "details/HomePageResources.h"
#include "PictureFileWdt.h"
#include "PictureFunctions.h"
#include "LocationDlg.h"
#include "ServerTextLabel.h"
#include "VQButton.h"
#include "VQLabel.h"
#include "WarningMsgBox.h"

#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

const QString kAvatarMask = QStringLiteral(":/png/Resources/images/personinfo_mask.png");
// Shared size of the card's fields, the location label and Ok, in pixels.
constexpr int kFieldWidth = 387;
constexpr int kFieldHeight = 45;
// How long each warning prompt stays on screen, in milliseconds.
constexpr int kPromptMs = 2000;

// Text for the location label. With both parts empty it shows the placeholder; otherwise it shows
// "province city", for example "A B". With only a province it gives "A " with a trailing space.
QString locationText(const QString& province, const QString& city)
{
    if (province.isEmpty() && city.isEmpty())
        return QStringLiteral("所在地");
    return QStringLiteral("%1 %2").arg(province, city);
}

// Both the geometry and a fixed size are set, so a field neither moves nor stretches when the
// frame is resized.
void placeField(QWidget* field, int x, int y)
{
    field->setGeometry(x, y, kFieldWidth, kFieldHeight);
    field->setFixedSize(kFieldWidth, kFieldHeight);
}

} // namespace

// m_card must not be null, because bindItemValues reads it straight away. buildForm must come
// before bindItemValues, which uses every widget pointer that buildForm creates.
PersonInfo::PersonInfo(IBusinessCard* card, QWidget* parent)
    : QFrame(parent)
    , m_card(card)
    , m_items(this)
{
    initHomePageResources();
    buildForm();
    bindItemValues();
}

PersonInfo::~PersonInfo() = default;

void PersonInfo::buildForm()
{
    setObjectName(QStringLiteral("PersonInfo"));
    setWindowTitle(tr("PersonInfo"));
    // Only the height may change, between 467 and 512; the width stays at 447.
    resize(447, 512);
    setMinimumSize(447, 467);
    setMaximumSize(447, 512);

    m_avatar = new PictureFileWdt(this);
    m_avatar->setGeometry(186, 30, 83, 83);
    m_avatar->setFixedSize(83, 83);
    // The mask image clips the 83-by-83 avatar to its shape.
    setWidgetMask(m_avatar, QSize(83, 83), kAvatarMask);

    auto* nameRow = new QWidget(this);
    nameRow->setObjectName(QStringLiteral("layoutWidget"));
    nameRow->setGeometry(26, 122, 391, 22);
    auto* nameLayout = new QHBoxLayout(nameRow);
    nameLayout->setSpacing(5);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->setAlignment(Qt::AlignCenter);
    // MinimumExpanding together with the two stretches, and the maximum width that textChanged
    // sets, keeps the name as wide as its text and centred on the row.
    m_name = new LineEditItemValueWidget(nameRow);
    m_name->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    m_editName = new VQLabel(QStringLiteral("labelEditName"), nameRow);
    // The pencil is a button: Tab reaches it and Space or Enter presses it.
    m_editName->setFocusPolicy(Qt::StrongFocus);
    // The name and its pencil stand together in the middle of the row.
    nameLayout->addStretch();
    nameLayout->addWidget(m_name);
    nameLayout->addWidget(m_editName);
    nameLayout->addStretch();

    m_company = new LineEditItemValueWidget(this);
    placeField(m_company, 30, 151);
    m_companyType = new ComboxItemValueWidget(this);
    placeField(m_companyType, 31, 211);
    m_companyType->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_post = new ComboxItemValueWidget(this);
    placeField(m_post, 31, 270);
    m_phone = new LineEditItemValueWidget(this);
    placeField(m_phone, 30, 331);
    // Texts of users are shown as they are, never as markup, on the field's
    // one line.
    m_location = new ServerTextLabel(ServerTextLabel::OneLine, QStringLiteral("VQLabel"), this);
    m_location->setGeometry(30, 391, kFieldWidth, kFieldHeight);
    m_location->setFocusPolicy(Qt::TabFocus);
    m_ok = new VQButton(VQButton::DialogBlue, this);
    m_ok->setGeometry(30, 453, kFieldWidth, kFieldHeight);
    m_ok->setText(tr("确定"));

    // Tab runs from the pencil down through the fields to Ok. The name edit is left out of the
    // chain because it is disabled unless it is being edited.
    setTabOrder(m_editName, m_company);
    setTabOrder(m_company, m_companyType);
    setTabOrder(m_companyType, m_post);
    setTabOrder(m_post, m_phone);
    setTabOrder(m_phone, m_location);
    setTabOrder(m_location, m_ok);
}

void PersonInfo::bindItemValues()
{
    // For a given message, warn returns a callback that a rule can run later. The callback shows
    // the message over this card's top-level window for kPromptMs.
    const auto warn = [this](const QString& text) {
        return [this, text] { WarningMsgBox::prompt(text, window(), kPromptMs); };
    };

    // Each addItemValue ties a widget to a row column by name, with an empty string as its
    // default. initializeItemValues later fills the widget through the get action.
    m_items.addItemValue(m_name, QStringLiteral("f_name"), QString());
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setFont(personNameFont());
    m_name->setProperty("no_frame", 1);
    m_name->setCursor(Qt::PointingHandCursor);
    // Edited only after the pencil is clicked: switchToEditableStatus enables the edit and
    // editingFinished disables it again.
    m_name->setEnabled(false);
    m_name->setMaxLength(16);
    // The name must be 2 to 16 characters: setMaxLength stops typing at 16, and the rule handles
    // anything shorter than 2 with its own warning.
    m_name->addRule(std::make_shared<MinLengthRule>(2, warn(QStringLiteral("个人昵称长度不能小于2位！"))));
    connect(m_name, &QLineEdit::editingFinished, this, &PersonInfo::editingFinished);
    // Every change refits the edit's width to the new text.
    connect(m_name, &QLineEdit::textChanged, this, &PersonInfo::textChanged);

    // Queued, so the edit is enabled and focused from the event loop after the click has been
    // fully handled.
    m_editName->connectClicked(this, SLOT(switchToEditableStatus()), Qt::QueuedConnection);
    m_editName->setCursor(Qt::PointingHandCursor);

    m_items.addItemValue(m_company, QStringLiteral("f_company"), QString());
    m_company->setPlaceholderText(QStringLiteral("公司名称"));
    m_company->setMaxLength(16);
    m_company->setProperty("need_padding", QStringLiteral("personInfo"));
    m_company->addRule(std::make_shared<MinLengthRule>(2, warn(QStringLiteral("公司名称长度不能小于2位！"))));

    m_companyType->setPlaceHolder(QStringLiteral("公司类型"));
    m_items.addItemValue(m_companyType, QStringLiteral("f_company_type"), QString());
    m_companyType->setProperty("need_padding", QStringLiteral("personInfo"));
    // Choosing a company type refills the job box from that type's data.
    connect(m_companyType, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &PersonInfo::showJobType);

    m_post->setPlaceHolder(QStringLiteral("工作岗位"));
    m_items.addItemValue(m_post, QStringLiteral("f_job_type"), QString());
    m_post->setProperty("need_padding", QStringLiteral("personInfo"));

    m_items.addItemValue(m_phone, QStringLiteral("f_phone"), QString());
    // The phone is displayed and saved back, but it cannot be typed into here.
    m_phone->setEnabled(false);
    m_phone->setProperty("need_padding", QStringLiteral("personInfo"));
    m_phone->setPlaceholderText(QStringLiteral("手机号码"));

    // Read from the card directly rather than through m_items; onShowLocationDlg also writes it
    // back directly.
    m_location->setServerText(locationText(m_card->province(), m_card->city()));
    m_location->setCursor(Qt::PointingHandCursor);
    m_location->connectClicked(this, SLOT(onShowLocationDlg()), Qt::QueuedConnection);
    m_location->setProperty("need_padding", QStringLiteral("personInfo"));

    connect(m_ok, &QPushButton::clicked, this, &PersonInfo::onFinish);

    // The actions capture the row's raw pointer, so the row, and the card that holds it, must
    // outlive this form.
    ostrel::IORMObejct* row = m_card->ormObject();
    m_items.bindGetAction([row](const QString& name, const QVariant& defaultValue) {
        QVariant value;
        // A column the row cannot supply yields the item's default, which is the empty string for
        // every field here.
        return row->getValue(name, value) ? value : defaultValue;
    });
    m_items.bindSetAction([row](const QString& name, const QVariant& value) { row->setValue(name, value); });
    // This must come after both actions are bound, because it reads every item through the get
    // action.
    m_items.initializeItemValues();
}

void PersonInfo::setReadOnly()
{
    // Every input is disabled, including the pencil, the location label and Ok, so nothing can be
    // edited or saved.
    const QList<QWidget*> fields{m_name, m_editName, m_company, m_companyType, m_post, m_phone, m_location, m_ok};
    for (QWidget* field : fields)
        field->setEnabled(false);
}

// Shows the file cached for this uin right away, then asks the avatar widget to download the
// current picture for the same uin.
void PersonInfo::loadAvatar()
{
    const QString uin = m_card->uin();
    const QString path = avatarFilePath(uin);
    setAvatarPixmap(m_avatar, path);
    m_avatar->downloadAvatar(uin);
}

void PersonInfo::showJobType(int index)
{
    // Each company-type entry keeps its job list under Qt::UserRole; reload receives that list as
    // it is.
    const QString list = m_companyType->itemData(index, Qt::UserRole).toString();
    // A type without a list, such as the placeholder entry, leaves the job box empty.
    if (list.isEmpty()) {
        m_post->clear();
        return;
    }
    m_post->reload(list);
    // Without its placeholder the box would stand on the first job of the new
    // list, which Ok would then save as if the user had chosen it.
    m_post->setPlaceHolder(QStringLiteral("工作岗位"));
    m_post->setCurrentIndex(0);
}

void PersonInfo::switchToEditableStatus()
{
    // Enable, then focus, then select all, in that order, so the first keystroke replaces the
    // whole name.
    m_name->setEnabled(true);
    m_name->setFocus();
    m_name->selectAll();
}

void PersonInfo::editingFinished()
{
    // Runs on Return or when focus leaves, and puts the name back to its read-only display.
    m_name->setEnabled(false);
}

void PersonInfo::textChanged(const QString& text)
{
    // Measured with the same font the edit uses. Empty text measures 0, so a floor of 12 pixels
    // keeps the edit from collapsing.
    int width = QFontMetrics(personNameFont()).horizontalAdvance(text);
    if (width == 0)
        width = 12;
    // The edit's frame and inner margins come on top of the text, or it would
    // scroll its first characters out of sight.
    QStyleOptionFrame option;
    option.initFrom(m_name);
    const int frame = m_name->hasFrame() ? 2 * m_name->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_name) : 0;
    const QMargins margins = m_name->textMargins();
    constexpr int kInnerMargins = 2 * 2; // QLineEdit keeps 2 pixels on either side of its text
    // For example, text 60 pixels wide, a frame metric of 1 (so 2 for both sides) and no text
    // margins gives a maximum width of 60 + 2 + 0 + 0 + 4 = 66.
    m_name->setMaximumWidth(width + frame + margins.left() + margins.right() + kInnerMargins);
    // adjustSize resizes the edit within its new maximum at once; update repaints it.
    m_name->adjustSize();
    m_name->update();
}

void PersonInfo::onShowLocationDlg()
{
    // A modal dialog on the stack; exec returns once it closes.
    LocationDlg dialog(this);
    dialog.setAddressVisible(false);
    // The stored province and city are preselected only when a province is known.
    if (!m_card->province().isEmpty())
        dialog.setLocation(m_card->province(), m_card->city(), QString());
    // Cancelling leaves both the label and the card untouched.
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString province;
    QString city;
    QString address;
    dialog.getLocation(province, city, address);
    m_location->setServerText(QStringLiteral("%1 %2 %3").arg(province, city, address));
    // Province and city change in the card in memory now; they reach the address book only if Ok
    // later saves successfully.
    m_card->setProvince(province);
    m_card->setCity(city);
}

void PersonInfo::onFinish()
{
    // When collecting the values fails, nothing is saved and the form stays open.
    if (!m_items.collectItemValues())
        return;
    // If the save fails, a warning is shown and the form stays open so Ok can be tried again.
    if (!ContactBook::save(m_card)) {
        WarningMsgBox::prompt(QStringLiteral("保存个人信息失败!"), window(), kPromptMs);
        return;
    }
    // accept is this class's own signal, not QDialog::accept; whoever listens decides what
    // follows.
    emit accept();
}
