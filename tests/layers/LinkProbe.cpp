// The whole of a link probe's own code: the program is never run. What it
// proves is that the objects of one library, with only the libraries that
// library names, leave no symbol undefined.
int main() {
    return 0;
}
