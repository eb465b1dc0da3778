#pragma once
// LocalRowError: a stored row that cannot be read into its model (a required
// column empty or of the wrong type), or a record that cannot be stored (a
// server record without its required fields). Reading or storing fails rather
// than inventing a value.

#include <stdexcept>
#include <string>

namespace hub::offline {

class LocalRowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace hub::offline
