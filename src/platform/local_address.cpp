/*
 * Returns, as dotted text, the first IPv4 address that is not itself loopback, taken from the
 * first interface that is up and not a loopback one.
 */
#include "platform/local_address.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace zk::platform {

QString localIPv4Address() {
    // Interfaces come in the system's order; the first usable IPv4 address wins.
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces) {
        const auto flags = iface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
                return address.toString();
        }
    }
    // An empty string when no interface qualifies, for instance when only the loopback one is up.
    return QString();
}

} // namespace zk::platform
