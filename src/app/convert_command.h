#pragma once
// "sorvane convert IN OUT": a drawing pair to PNG or PBM, or a picture to a drawing pair.
// argv[0] is "convert". Returns the exit status: 0, or 1 after one line on standard error.
int ConvertCommand(int argc, char** argv);
