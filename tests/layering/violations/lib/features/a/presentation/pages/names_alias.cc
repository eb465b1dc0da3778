// Takes the answer by const reference, so without copying it.
void show(const Json& answer);
