/*
 * Link state as listeners receive it; unknown follows a stream error.
 */
#pragma once

namespace hub::offline {

enum class ConnectivityStatus { online, offline, unknown };

}  // namespace hub::offline
