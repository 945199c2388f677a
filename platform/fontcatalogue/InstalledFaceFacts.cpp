/*
 * Keeps one shared reading of FaceFacts::readInstalled: the first caller starts it, on its own
 * thread from startReadingInstalledFaceFacts or deferred until installedFaceFacts waits on it, and
 * every caller shares that result until forgetInstalledFaceFacts drops it.
 */
#include "FamilyFilter.h"

#include <chrono>
#include <future>
#include <mutex>

namespace {

struct Reading {
    std::mutex mutex;
    std::shared_future<std::shared_ptr<const FaceFacts>> facts;
};

Reading& reading() {
    static Reading shared;
    return shared;
}

// Checking and starting under the lock means two callers never start two readings; a deferred one
// runs in the first thread that calls get.
std::shared_future<std::shared_ptr<const FaceFacts>> started(std::launch policy) {
    Reading& shared = reading();
    const std::lock_guard lock(shared.mutex);
    if (!shared.facts.valid())
        shared.facts = std::async(policy, &FaceFacts::readInstalled).share();
    return shared.facts;
}

} // namespace

void startReadingInstalledFaceFacts() {
    started(std::launch::async);
}

bool installedFaceFactsAreRead() {
    Reading& shared = reading();
    const std::lock_guard lock(shared.mutex);
    return shared.facts.valid() &&
           shared.facts.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::shared_ptr<const FaceFacts> installedFaceFacts() {
    return started(std::launch::deferred).get();
}

void forgetInstalledFaceFacts() {
    Reading& shared = reading();
    const std::lock_guard lock(shared.mutex);
    // A reading under way ends first: it reads fontconfig's configuration of before.
    if (shared.facts.valid())
        shared.facts.wait();
    shared.facts = {};
}
