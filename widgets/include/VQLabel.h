#pragma once

#include "KXUIUtilityGlobal.h"

#include <QLabel>
#include <QVariant>

#include <functional>

// A label that can act as a button: once connected it emits clicked() (plain
// click) or clickedData() with a stored value on a left press, and, when the
// caller lets it take the focus, on Space, Return or Enter as well.
class KXUI_EXPORT VQLabel : public QLabel
{
    Q_OBJECT
public:
    // Colour types; the style sheet selects on the dynamic property "color".
    enum LabelType {
        Black = 0, // "label_black"
    };

    explicit VQLabel(QWidget* parent);
    // The string is the object name, not the text.
    VQLabel(const QString& objectName, QWidget* parent);

    // Each connect call decides the click mode; the latest one wins.
    void connectClicked(const QObject* receiver, const char* member,
                        Qt::ConnectionType type = Qt::AutoConnection);
    void connectClicked(const QObject* context, std::function<void()> function,
                        Qt::ConnectionType type = Qt::AutoConnection);
    void connectClickedData(const QObject* receiver, const char* member,
                            Qt::ConnectionType type = Qt::AutoConnection);

    // The value that clickedData() carries.
    void setData(const QVariant& value);
    // Stops the emissions; the connections stay.
    void disableClick();
    void resetDefaultObjectName();
    // Writes the property "color" and re-applies the style.
    void setType(LabelType type);

signals:
    void clicked();
    void clickedData(QVariant var);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Emits what the click mode says; false in the mode without click.
    bool emitClick();

    enum ClickMode { NoClick = 0, ClickWithValue = 1, PlainClick = 2 };

    void setTypeProperty(LabelType type);

    int m_clickMode = NoClick;
    QVariant m_value;
};
