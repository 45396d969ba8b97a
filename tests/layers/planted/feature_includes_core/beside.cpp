// A second file, so that the planted one compiles in a unity batch as the layers' files do.
namespace planted {
int beside() {
    return 1;
}
} // namespace planted
