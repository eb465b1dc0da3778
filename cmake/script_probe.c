// Linked once at configure time for the linker to print its default script.
int main(void) { return 0; }
