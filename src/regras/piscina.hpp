// Which PDF job goes to which view of the print pool. The pool has a fixed
// number of places, each holding at most one offscreen view (one web
// process) that prints one job at a time; jobs wait in arrival order for a
// free place. A view is made for a place's first job and kept for the next
// ones; a view whose job failed in it (the web process ended, the print was
// given up) is replaced before the place takes another job. A pool left idle
// gives its views back (each holds a web process) and makes them again for
// the next job. No toolkit here:
// the platform layer creates and destroys the views this decides on.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

namespace dorvane::host {

// Views for a machine with `nucleos` cores: one per core, at most two (a
// third would only share the cores with the other two and the page).
std::size_t tamanhoDaPiscina(unsigned nucleos);

// How long a pool waits with no job before it gives its views back: a
// folder export's jobs follow each other much closer than this.
inline constexpr std::chrono::seconds kPiscinaOciosa{10};

class Piscina {
 public:
  struct Inicio {
    unsigned trabalho;
    std::size_t lugar;
    bool visaoNova;  // the place's view must be made (first use, or replaced)
    bool operator==(const Inicio&) const = default;
  };

  explicit Piscina(std::size_t lugares);

  std::size_t lugares() const { return lugares_.size(); }

  // A new job, at the end of the queue; its id (never 0).
  unsigned entrar();
  // Jobs that start now, oldest first, each on a free place.
  std::vector<Inicio> distribuir();
  // The job's place is free again. `visaoSaudavel` false: its view is
  // replaced before the next job. A job not running is ignored.
  void terminar(unsigned trabalho, bool visaoSaudavel);
  // Takes a queued job out; false when it is not waiting.
  bool retirar(unsigned trabalho);
  // The place of a running job.
  std::optional<std::size_t> lugarDe(unsigned trabalho) const;
  // Jobs queued or running.
  std::size_t pendentes() const;
  // With no job pending, the places whose view is to be destroyed now, each
  // made again for its next job; with jobs pending, none.
  std::vector<std::size_t> liberarOciosas();

 private:
  struct Lugar {
    unsigned trabalho = 0;  // 0: free
    bool temVisao = false;
  };
  std::vector<Lugar> lugares_;
  std::deque<unsigned> fila_;
  unsigned ultimo_ = 0;
};

}  // namespace dorvane::host
