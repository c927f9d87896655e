#pragma once

#include <QWidget>

class OTNContentLabel;
class OTNTaskStateAndStyle;
class OTNTitle;
struct STaskNote;

// The card of one task in the week calendar: receivers, description and
// type with state, top to bottom.
class OTaskNote : public QWidget
{
    Q_OBJECT
public:
    explicit OTaskNote(QWidget* parent);

    void setNote(const STaskNote& note);
    // Changes the look only; the record stays as it is.
    void setStatus(int status);

    OTNTitle* title() const { return m_title; }
    OTNContentLabel* content() const { return m_content; }
    OTNTaskStateAndStyle* state() const { return m_state; }
    const QString& taskId() const { return m_taskId; }

signals:
    void clicked(const QString& taskId, OTaskNote* noteWidget);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    OTNTitle* m_title;
    OTNContentLabel* m_content;
    OTNTaskStateAndStyle* m_state;
    QString m_taskId;
};
