// What the seek bar's first preview of a file costs before its first
// picture, and what the player's walk at open pays for it: the walk at open
// (the damage report's) without and with the key frames listed, the
// previews' own walk of the video (what they did before the list), and the
// key frames read from the list. Rounds alternate the four; medians in ms.
#include "flv/check/CheckReport.h"
#include "flv/io/FlvFileReader.h"
#include "flv/jobs/FlvJobOutput.h"
#include "flv/media/VideoKeyFrames.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

double Ms(const std::function<bool()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    if (!run()) {
        std::fprintf(stderr, "a run failed\n");
        std::exit(1);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: preview-start-bench FILE ROUNDS\n");
        return 2;
    }
    const std::string path = argv[1];
    const int rounds = std::max(1, std::atoi(argv[2]));
    std::vector<flv::media::KeyFrameTag> tags;
    std::vector<double> check, listing, walk, listed;
    for (int round = 0; round < rounds; ++round) {
        // Which of the two walks at open goes first changes every round.
        const auto plain = [&] {
            check.push_back(Ms([&] { return flv::CheckFile(path, false).readable(); }));
        };
        const auto listingRun = [&] {
            listing.push_back(Ms([&] {
                tags.clear();
                return flv::CheckFile(path, false, {},
                                      [&](const flv::CheckedTag& tag) {
                                          tags.push_back({tag.offset, tag.header.timestamp});
                                      })
                    .readable();
            }));
        };
        if (round % 2) {
            plain();
            listingRun();
        } else {
            listingRun();
            plain();
        }
        walk.push_back(Ms([&] {
            flv::FlvFileReader file;
            flv::media::VideoKeyFrames keys;
            return flv::OpenJobInput(path, file).ok() &&
                   flv::media::FindVideoKeyFrames(file, keys, {}).ok();
        }));
        listed.push_back(Ms([&] {
            flv::FlvFileReader file;
            flv::media::VideoKeyFrames keys;
            return flv::OpenJobInput(path, file).ok() &&
                   flv::media::KeyFramesFromTags(file, tags, keys, {}).ok() &&
                   keys.frames.size() == tags.size();
        }));
    }
    std::printf("open walk %.1f ms, with the key frames listed %.1f ms (%zu key frames)\n",
                Median(check), Median(listing), tags.size());
    std::printf("previews' own walk %.1f ms, from the list %.1f ms\n", Median(walk),
                Median(listed));
    return 0;
}
