// Runs a fuzzer's entry point once over given inputs, files or folders of them, for builds without the fuzzing engine.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Being weak, it is null when the linked fuzzer does not define it, which is why main compares it
// with null before the call.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

int replay(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    // The empty braces are the end-of-stream iterator. A file that does not open reads as zero
    // bytes and is still run.
    const std::vector<uint8_t> input{std::istreambuf_iterator<char>(stream), {}};
    // Written before the run, so that after a crash the last such line names the input that caused
    // it.
    std::fprintf(stderr, "Running %s (%zu bytes)\n", file.c_str(), input.size());
    return LLVMFuzzerTestOneInput(input.data(), input.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize != nullptr) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    std::vector<std::filesystem::path> files;
    for (int index = 1; index < argc; ++index) {
        const std::filesystem::path path = argv[index];
        // A path that does not exist is no folder either, so it joins the list and is reported in
        // the loop below.
        if (!std::filesystem::is_directory(path)) {
            files.push_back(path);
            continue;
        }
        // One level only: a folder inside this one is listed as an entry, and the regular-file
        // check then ends the run with 1.
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            files.push_back(entry.path());
        }
    }
    // A folder is listed in no specified order; sorting makes each replay run the inputs in the
    // same one.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "No inputs given\n");
        return 1;
    }
    for (const std::filesystem::path& file : files) {
        if (!std::filesystem::is_regular_file(file)) {
            std::fprintf(stderr, "Not a file: %s\n", file.c_str());
            return 1;
        }
        replay(file);
    }
    std::fprintf(stderr, "Ran %zu inputs\n", files.size());
    return 0;
}
