#pragma once

#include <QString>

#include <functional>

class MessageService;
class QUrl;

// The "Google Maps" button of the member list and the release-site list:
// shows the position on the public web map in the browser, which is not
// waited for. Refused coordinates or a bad base address are said, and
// nothing is opened; open is how the address is opened (the desktop's
// browser, or a stand-in in tests).
void ToonOpKaart(MessageService &messages, const QString &basis, const QString &latitude, const QString &longitude,
                 bool west, const std::function<bool(const QUrl &)> &open);

// The desktop's way of opening a web address.
bool OpenInBrowser(const QUrl &url);
