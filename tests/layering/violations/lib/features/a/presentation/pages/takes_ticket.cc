// Increments before reading, so a counter at 0 yields 1.
const int request = ++request_;
