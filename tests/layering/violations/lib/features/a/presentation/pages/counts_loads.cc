// An integer at file scope that starts at zero.
int loads_ = 0;
