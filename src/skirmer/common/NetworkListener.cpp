/*
 * Makes the listener reachable through the singleton's instance pointer on construction.
 */
#include "skirmer/common/NetworkListener.h"

namespace Skirmer {

NetworkListener::NetworkListener() { s_pInstance = this; }
NetworkListener::~NetworkListener() {}

} // namespace Skirmer
