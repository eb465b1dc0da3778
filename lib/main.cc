// The application's entry point joins here with the embedding interface.
