#pragma once

namespace hub::theme {

enum class Brightness { Light, Dark };

}  // namespace hub::theme
