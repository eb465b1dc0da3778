// libengine.so is assembled from the engine's static modules; this file only
// gives the shared library a translation unit of its own.
