#pragma once

#include "platform/kyv_client.h"
#include "ui/screens/framed_screen.h"
#include "ui/widgets/menu_row.h"

#include <QList>

class Screen;

// The information menu, reached from the settings: a scrollable column of rows that open the
// introduction, the about page, the open-source licences, the privacy statement and the imprint.
class InformationScreen : public FramedScreen
{
    Q_OBJECT

public:
    explicit InformationScreen(int indent = MenuRow::defaultIndent, bool dark = darkModeOn(),
                               QWidget *parent = nullptr);

    int indent() const { return _indent; }
    // Top first.
    QList<MenuRow *> rows() const { return _rows; }

private:
    MenuRow *_row(const LocalizedText &text, const QString &name, std::function<Screen *()> page);

    int _indent;
    QList<MenuRow *> _rows;
};
