#pragma once

#include "base/bestandskiezer.h"

// The file dialog of both programs behind Bestandskiezer: Qt's own dialog
// on every system, so that it speaks Dutch and shows the dates and sizes of
// the files in Dutch, centred over ouder (a widget) when it has one.
QString ToonBestandsdialoog(QObject *ouder, const Bestandskiezer::Vraag &vraag, const Bestandskiezer::Start &start);
