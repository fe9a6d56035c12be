#pragma once
#include <QString>
#include <vector>

#include "platform/comm/PortSurvey.h"

class QWidget;

// The port box's tooltip: for each of its ports the device it goes to and
// whether it can be opened now, looked up afresh each time the tooltip shows.
void ShowPortTipsOn(QWidget* portBox, int portCount);

// The tooltip's text (rich text, one line a port).
QString PortTipsText(const std::vector<TPortSurvey>& survey);
