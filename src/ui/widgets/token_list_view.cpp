#include "ui/widgets/token_list_view.h"

#include "ui/widgets/token_box_delegate.h"
#include "ui/widgets/token_list_model.h"

#include <QKeyEvent>
#include <QScrollBar>

using namespace Qt::StringLiterals;

TokenListView::TokenListView(TokenListModel *model, bool dark, QWidget *parent)
    : QListView(parent), _model(model), _delegate(new TokenBoxDelegate(dark, this))
{
    setObjectName(u"tokensList"_s);
    setModel(_model);
    setItemDelegate(_delegate);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(20);
    setResizeMode(QListView::Adjust);
    setMouseTracking(false);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QListView::clicked, this, [this](const QModelIndex &index) { emit tapped(index.row()); });
    // A new list or search: the keyboard focus, if the list has it, is on the first key.
    connect(_model, &QAbstractItemModel::modelReset, this, [this] {
        if (_model->rowCount() > 0)
            setCurrentIndex(_model->index(0));
    });
}

void TokenListView::focusRow(int row)
{
    if (row >= 0 && row < _model->rowCount())
        setCurrentIndex(_model->index(row));
    setFocus(Qt::OtherFocusReason);
}

void TokenListView::focusInEvent(QFocusEvent *event)
{
    if (!currentIndex().isValid() && _model->rowCount() > 0)
        setCurrentIndex(_model->index(0));
    QListView::focusInEvent(event);
}

void TokenListView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && currentIndex().isValid()) {
        emit tapped(currentIndex().row());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}
