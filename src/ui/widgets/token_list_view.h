#pragma once

#include <QListView>

class TokenBoxDelegate;
class TokenListModel;

// The access keys list: one box per key (TokenBoxDelegate) over a TokenListModel, scrolled by the pixel.
// It is one stop of the Tab chain; Up and Down (and Page Up, Page Down, Home, End) move the keyboard focus
// from key to key, and a click, Enter or Space on a key emits tapped() with its row. Screen readers read
// each key as a list item named by its lines.
class TokenListView : public QListView
{
    Q_OBJECT

public:
    TokenListView(TokenListModel *model, bool dark, QWidget *parent = nullptr);

    TokenListModel *tokenModel() const { return _model; }
    // Puts the keyboard focus on `row` (the list takes the focus).
    void focusRow(int row);

signals:
    void tapped(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    TokenListModel *_model;
    TokenBoxDelegate *_delegate;
};
