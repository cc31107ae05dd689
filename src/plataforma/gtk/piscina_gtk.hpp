// The print pool: offscreen web views, each in a web process of its own,
// that print standalone pages of the forms to PDF at the same time. The
// views have a web context of their own: no page-file scheme, no core
// extension, no script of the page's own, no network, nothing kept on disk.
// Left idle, the pool destroys its views, and their web processes end.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "src/plataforma/plataforma.hpp"
#include "src/regras/piscina.hpp"

// As WebKitGTK's C header declares it.
typedef struct _WebKitWebContext WebKitWebContext;  // NOLINT(modernize-use-using)

namespace dorvane::plataforma::gtk {

class PiscinaGtk {
 public:
  explicit PiscinaGtk(std::size_t lugares);
  ~PiscinaGtk();
  PiscinaGtk(const PiscinaGtk&) = delete;
  PiscinaGtk& operator=(const PiscinaGtk&) = delete;

  // Main thread only; see Plataforma::imprimirFormularioPdf.
  unsigned imprimir(const std::string& moldura, std::string titulo, std::string corpo,
                    std::string caminho, FimDoPdf fim);
  void desistir(unsigned trabalho, const std::string& motivo);

  struct Lugar;

 private:
  struct Trabalho {
    std::string titulo;
    std::string corpo;
    std::string caminho;
    FimDoPdf fim;
  };

  void distribuir();
  void comecar(unsigned trabalho, std::size_t lugar, bool visaoNova);
  // The frame page is in.
  void carregou(Lugar& lugar);
  // The job's form into the page, every font loaded, then the print.
  void preparar(Lugar& lugar);
  void imprimirPreparada(Lugar& lugar);
  // Ends the place's job with `r`; a view that failed is destroyed.
  void concluir(Lugar& lugar, tl::expected<void, std::string> r, bool visaoSaudavel);
  void criarVisao(Lugar& lugar);
  void descartarVisao(Lugar& lugar);
  // With no job left, the views go after a while unless a job comes.
  void vigiarOciosidade();

  host::Piscina piscina_;
  std::vector<std::unique_ptr<Lugar>> lugares_;
  std::map<unsigned, Trabalho> trabalhos_;
  std::string moldura_;
  WebKitWebContext* contexto_ = nullptr;  // made with the first view
  unsigned ociosa_ = 0;                   // the idle timer's source
};

}  // namespace dorvane::plataforma::gtk
