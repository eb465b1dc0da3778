// Asks isOnline() once and keeps the answer from then on.
bool online = isOnline();
