#pragma once

#include <QString>

class MessageService;
class TDM;

// Adding one pigeon to the current participant (the current row of tbUDP1):
// the typed number is checked against the participant's number basketed and
// the pigeon row is added with only its key and basketing centre. A number
// the participant has already is refused by the table's own rule. True when
// the row was added; the pigeon table then stands on it.
bool VoegDuifToe(TDM &dm, MessageService &messages, int maximum, const QString &getekende);
