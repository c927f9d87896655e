#include "ComboxItemValueWidgetBase.h"

#include "KXListWidget.h"

#include <QStyle>

ComboxItemValueWidgetBase::ComboxItemValueWidgetBase(QWidget* parent)
    : QComboBox(parent)
{
    setUp();
}

ComboxItemValueWidgetBase::ComboxItemValueWidgetBase(const QString& name, const QVariant& defaultValue,
                                                     QWidget* parent)
    : QComboBox(parent)
    , ItemValue(name, defaultValue)
{
    setUp();
}

ComboxItemValueWidgetBase::~ComboxItemValueWidgetBase() = default;

void ComboxItemValueWidgetBase::setUp()
{
    setObjectName(QStringLiteral("ComboxItemValueWidget"));
    setWindowFlags(Qt::FramelessWindowHint);
    connect(this, SIGNAL(currentIndexChanged(int)), this, SLOT(currentIndexChanged(int)));
    m_list = new KXListWidget(this, false);
    setModel(m_list->model());
    setView(m_list);
    setWidget(this);
}

QVariant ComboxItemValueWidgetBase::value() const
{
    return currentIndex() < 0 ? QVariant() : currentData(Qt::UserRole);
}

void ComboxItemValueWidgetBase::setPlaceHolder(const QString& text)
{
    m_placeHolder = text;
    m_list->insertItem(0, text);
}

void ComboxItemValueWidgetBase::add(const QString& text, const QVariant& value)
{
    m_list->add(text, value);
}

void ComboxItemValueWidgetBase::setPaddingLeft(bool on)
{
    setProperty("no_padding", on ? 0 : 1);
    setStyle(style());
    // The list is polished again, not given a style of its own: a style set
    // on it stays when the box moves to another parent (a form into its
    // scroll area), and its rows were then laid out at the height of plain
    // text while its window kept the style sheet's row height.
    view()->style()->unpolish(view());
    view()->style()->polish(view());
}

void ComboxItemValueWidgetBase::showPopup()
{
    if (m_list && !m_placeHolder.isEmpty()) {
        for (int row = 0; row < m_list->count(); ++row)
            if (m_list->item(row)->text() == m_placeHolder)
                m_list->setRowHidden(row, true);
    }
    QComboBox::showPopup();
}

void ComboxItemValueWidgetBase::setStyleProperty(const char* name, int value)
{
    setProperty(name, value);
    setStyle(style());
}

void ComboxItemValueWidgetBase::currentIndexChanged(int)
{
    setStyleProperty("isPlaceHolder", 0);
}
