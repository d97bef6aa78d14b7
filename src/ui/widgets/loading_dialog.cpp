#include "ui/widgets/loading_dialog.h"

#include "ui/navigator.h"
#include "ui/route.h"
#include "ui/widgets/loading_animation_widget.h"

LoadingDialog::LoadingDialog(Navigator *navigator, const QString &name)
{
    auto *animation = new LoadingAnimationWidget;
    animation->setObjectName(name);
    DialogOptions options;
    options.widthFraction = 0;
    _shown = navigator->showDialog(animation, options);
    _route = Route::of(animation);
}

LoadingDialog::~LoadingDialog()
{
    if (_route)
        _route->closeWithoutResult();
}

QCoro::Task<void> LoadingDialog::close()
{
    if (_route)
        _route->closeWithoutResult();
    co_await std::move(_shown);
}
