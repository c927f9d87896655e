/*
 * A search field is created on the parent widget (the host) and is kept over the frame's geometry
 * on every resize and move. A popup result list is created under it on the first text change.
 * Later changes hide the list for empty text or show it scrolled to the top, and every change
 * emits searchKey. addItem and clearItems refill the list and refit its height to its rows, capped
 * at kListMaxHeight. Row clicks come out as mouseClicked.
 */
#include "SearchWdt.h"

#include "details/SearchPopupParts.h"

#include <QRegExpValidator>

namespace {

const QString kIdleStyleSheet = QStringLiteral(
    "QLineEdit#SearchWdt{border-radius:4px;min-width:250;max-width:250;max-height:34;min-height:34;"
    "margin-left:30;border-image:url(:/icon/resources/images/search_project.png) center no-repeat;}");

const QString kActiveStyleSheet = QStringLiteral(
    "QLineEdit#SearchWdt{border-radius:4px;min-width:248;max-width:248;max-height:30;min-height:32;"
    "margin-left:30;border: 1px solid #d7d7d7;padding-left:20px;background:white;}");

// The result list is as high as its rows up to this height; more rows scroll.
constexpr int kListMaxHeight = 200;

// The field takes no more than this many characters.
const QString kInputPattern = QStringLiteral(".{50}");

} // namespace

SearchWdt::SearchWdt(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("SearchWdt"));
    initUi();
}

SearchWdt::~SearchWdt() = default;

QWidget* SearchWdt::host()
{
    // Without a parent, the frame hosts its own field and list.
    return parentWidget() ? parentWidget() : this;
}

void SearchWdt::initUi()
{
    m_lineEdit = new KXLineEdit(host());
    // The validator is owned by the frame, not the field.
    m_lineEdit->setValidator(new QRegExpValidator(QRegExp(kInputPattern, Qt::CaseSensitive, QRegExp::RegExp), this));
    m_lineEdit->setFocusStyleSheet(kActiveStyleSheet);
    m_lineEdit->setNormalStyleSheet(kIdleStyleSheet);
    // Applied at once, so the field shows its idle look before any focus change.
    m_lineEdit->applyNormalStyleSheet();
    m_lineEdit->setObjectName(QStringLiteral("SearchWdt"));
    m_lineEdit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_lineEdit, SIGNAL(textChanged(QString)), this, SLOT(onTextChanged(QString)));
}

void SearchWdt::onTextChanged(const QString& text)
{
    // The first change only creates the list, which createList shows even if that change emptied
    // the field.
    if (!m_list) {
        createList();
    } else if (text.isEmpty()) {
        m_list->hide();
    } else {
        m_list->show();
        m_list->scrollToTop();
    }
    emit searchKey(text);
}

void SearchWdt::createList()
{
    m_list = new PrjKXListWidget(host());
    m_list->setMaximumHeight(kListMaxHeight);
    m_list->setLineEdit(m_lineEdit);
    m_list->setOwner(this);
    m_lineEdit->setPopup(m_list);
    // x 30 matches the style sheets' margin-left:30; y sits one pixel above the field's bottom so
    // the borders overlap. A field at y 0 and 34 high puts the list at y 33, 30 pixels narrower
    // than the field.
    m_list->setGeometry(30, m_lineEdit->y() + m_lineEdit->height() - 1, m_lineEdit->width() - 30, m_list->height());
    // A clicked row is reported through this frame's mouseClicked signal.
    m_list->setItemClickedSlot(this, SIGNAL(mouseClicked(QVariant)));
    fitList();
    m_list->show();
}

void SearchWdt::fitList()
{
    // Polished first, so sizeHintForRow measures with the style's fonts.
    m_list->ensurePolished();
    int rows = 0;
    for (int row = 0; row < m_list->count(); ++row)
        rows += m_list->sizeHintForRow(row);
    // Three 30-pixel rows with a 1-pixel frame give 92; ten rows give 302, cut to 200, and the
    // rest scroll; an empty list is just its frame.
    m_list->setFixedHeight(qMin(rows + 2 * m_list->frameWidth(), kListMaxHeight));
}

void SearchWdt::addItem(const QString& text, const QVariant& data)
{
    // Before the first text change there is no list, and items are dropped.
    if (!m_list)
        return;
    m_list->addHtmlText(text, data);
    fitList();
}

void SearchWdt::clearItems()
{
    if (!m_list)
        return;
    m_list->clear();
    fitList();
}

void SearchWdt::setBackgroundTips(const QString& tips)
{
    m_lineEdit->setPlaceholderText(tips);
}

void SearchWdt::clearText()
{
    m_lineEdit->clear();
    m_lineEdit->applyNormalStyleSheet();
}

QLineEdit* SearchWdt::lineEdit() const
{
    return m_lineEdit.data();
}

void SearchWdt::itemClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    // The row's UserRole data is sent as an unsigned integer; a null item sends nothing.
    emit mouseClicked(QVariant(item->data(Qt::UserRole).toUInt()));
}

void SearchWdt::placeLineEdit()
{
    if (!m_lineEdit)
        return;
    // With the frame as host, the field fills its rect; otherwise the frame's geometry is already
    // in the host's coordinates.
    m_lineEdit->setGeometry(host() == this ? rect() : geometry());
    m_lineEdit->update();
}

void SearchWdt::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    placeLineEdit();
}

void SearchWdt::moveEvent(QMoveEvent* event)
{
    QFrame::moveEvent(event);
    placeLineEdit();
}
