#pragma once

#include "VQLineEdit.h"

#include <QList>
#include <QPointer>
#include <QVariant>

class IProjectInfo;
class RecommendListFrm;

// The project-name field of a new project. From six characters on it asks the
// server for projects of similar names and lists up to five under the field,
// each with its member count; a click (or Return in the list) opens the
// project's information, from which the user may ask to join it.
//
// The search waits for the server in an event loop, in which more keys can
// arrive. A change made meanwhile is searched when the running search returns
// (the latest text only), so the results are never replaced while they are read.
class RecommendLineEdit : public VQLineEdit
{
    Q_OBJECT
public:
    explicit RecommendLineEdit(QWidget* parent);
    ~RecommendLineEdit() override;

    // The window in whose coordinates the list shows, under the field.
    void setPopupParent(QWidget* parent);

    static constexpr int minSearchLength = 6;
    static constexpr int maxSuggestions = 5;
    static constexpr int maxRowLength = 13; // characters

public slots:
    void onItemClicked(QVariant data);
    void onTextChanged(QString text);
    void onFocusIn();
    void onFocusOut();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void suggest(const QString& text);
    void showList();
    void releaseResults();
    bool listHasFocus() const;

    QPointer<RecommendListFrm> m_list;
    QPointer<QWidget> m_popupParent;
    QList<IProjectInfo*> m_results;
    bool m_focusLost = false;
    // A search or a project's information is running; m_changed: the text
    // changed meanwhile.
    bool m_busy = false;
    bool m_changed = false;
};
