#pragma once

#include <QLabel>

// The note's title line: the receivers, cut to the label's width with the
// whole text as tool tip.
class OTNTitle : public QLabel
{
public:
    explicit OTNTitle(QWidget* parent);

    void setFullText(const QString& text);
    const QString& fullText() const { return m_fullText; }
    void setStatus(int status);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showElided();

    QString m_fullText;
};
