#pragma once

#include <QStringList>

class MessageService;

// Checks the lines of a clock file of the current format as they came from
// outside, without reading them into the flight tables: every line's check
// field, and the control totals of the closing record against the lines of
// record types 1 to 4 (each total the character sum of its lines, the
// basketing control the sum of the first 35 characters of every pigeon
// line). The failures as Dutch lines, in the engine's words; an empty list
// when the file is correct.
QStringList ControleerUdpRegels(const QStringList &regels, MessageService &messages);
