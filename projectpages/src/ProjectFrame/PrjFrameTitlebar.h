#pragma once

#include <QFrame>

class VQButton;
class VQLabel;

// The thin bar above an open project: a back button to the home page and the
// project's name.
class PrjFrameTitlebar : public QFrame
{
    Q_OBJECT
public:
    explicit PrjFrameTitlebar(QWidget* parent);

    void setProjectName(const QString& name);

    VQButton* backButton() const { return m_back; }
    VQLabel* nameLabel() const { return m_name; }

signals:
    void backToHome();

private:
    VQButton* m_back;
    VQLabel* m_name;
};
