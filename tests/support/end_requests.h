#pragma once

#include "ui/navigator.h"
#include "ui/screens/transaction/transaction_screen.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/buttons/kyv_outlined_button.h"
#include "ui/widgets/dialogs/kyv_dialog.h"

#include <QTest>

// Ends every open request the way a user would, OK on a dialog and Cancel on a transaction screen, until
// `ended` holds. False when it does not within 20 seconds.
template <typename Ended>
bool endRequests(Navigator *navigator, Ended ended)
{
    return QTest::qWaitFor(
        [&] {
            if (auto *dialog = qobject_cast<KyvDialog *>(navigator->topRoute()))
                dialog->okButton()->click();
            else if (auto *screen = qobject_cast<TransactionScreen *>(navigator->topRoute()))
                screen->cancelButton()->click();
            return ended();
        },
        20000);
}
