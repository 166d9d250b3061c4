/*
 * Keeps and logs advert requests in call order; the three public methods differ only in the text
 * they pass to request().
 */
#include "engine/services/adverts.h"

namespace engine {

Adverts::Adverts(Log& log) : log_(log) {}

void Adverts::show_pause_interstitial() { request("pause interstitial"); }
void Adverts::show_fail_or_success_interstitial() { request("fail or success interstitial"); }
void Adverts::show_exit_interstitial() { request("exit interstitial"); }

void Adverts::request(const char* what) {
  requests_.emplace_back(what);
  log_.info("advert: " + requests_.back());
}

}  // namespace engine
