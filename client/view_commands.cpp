/*
 * Menu commands that show or hide the auxiliary windows. Alarm and wind rose flip the mark and the
 * visibility separately. The 5x wind command takes its mark from the resulting visibility.
 */
#include "client/view_commands.h"

#include "client/alarm_list.h"
#include "client/wind_list.h"
#include "client/wind_rose.h"

#include <QAction>

namespace ventolux {

void Alarme1Click(QAction& Alarme1, Talarmfrm& list)
{
    Alarme1.setChecked(!Alarme1.isChecked());
    list.setVisible(!list.isVisible());
}

void N5xWind1Click(QAction& N5xWind1, Twindx5& list)
{
    list.setVisible(!list.isVisible());
    // The visibility is read back after setVisible, so the mark follows the window's state.
    N5xWind1.setChecked(list.isVisible());
}

void Windrose1Click(QAction& Windrose1, TWindrose& rose)
{
    Windrose1.setChecked(!Windrose1.isChecked());
    rose.setVisible(!rose.isVisible());
}

} // namespace ventolux
