// A hand-driven application for the screen's tests: a small store with the
// contract's state, actions that are spies (some of them change the state the
// way the real ones do), a bridge whose answers each test sets, and a core
// that draws a stand-in sheet.
import { vi } from "vitest";
import type { Aba, Aplicacao, Documento, Estado, Nucleo, Ponte, Sessao } from "../../src/contrato";
import { ESTADO_INICIAL } from "../../src/estado/aplicacao";

export function documento(numero: string, chave = "", tipo: Documento["tipo"] = "nfe"): Documento {
  return { tipo, chave, numero, serie: "1", modelo: tipo === "nfce" ? "65" : "55" };
}

export function aba(id: string, nome: string, doc = documento("")): Aba {
  return { id, nome, doc, caminho: `/notas/${nome}` };
}

export function estadoVazio(): Estado {
  return { ...ESTADO_INICIAL };
}

export function nucleoFalso(): Nucleo {
  return {
    lerDocumento: vi.fn((texto: string) => documento(texto)),
    renderizarDocumento: vi.fn(
      (doc: Documento) => `<div class="${doc.tipo === "nfce" ? "cupom" : "folha-a4"}">documento ${doc.numero}</div>`,
    ),
    tituloDocumento: vi.fn((doc: Documento, nome: string) =>
      doc.numero ? `${doc.tipo.toUpperCase()} ${doc.numero}` : nome.replace(/\.xml$/i, ""),
    ),
    qrDataUrl: vi.fn(() => ""),
  };
}

// The screen checks for a newer version when it is first shown: no test may
// reach the network, so the manifest request fails unless a test answers it.
beforeEach(() => {
  vi.stubGlobal(
    "fetch",
    vi.fn(() => Promise.reject(new TypeError("sem rede nos testes"))),
  );
});

const sessaoPadrao: Sessao = { autoRestaurar: false, caminhos: [], verificarAtualizacao: true };

export function ponteFalsa(emDesktop = true): Ponte {
  const nada = () => vi.fn(() => Promise.resolve());
  return {
    emDesktop,
    contextoInicial: vi.fn(() => Promise.resolve({ oculto: false, comArquivo: false, relatorios: "" })),
    arquivoInicial: vi.fn(() => Promise.resolve([])),
    lerArquivo: vi.fn(() => Promise.resolve("")),
    pdfAuto: vi.fn(() => Promise.resolve([])),
    printAuto: vi.fn(() => Promise.resolve(null)),
    abrirDialogoImpressao: nada(),
    exportarPdf: nada(),
    listarXmls: vi.fn(() => Promise.resolve([])),
    jaExistem: vi.fn(() => Promise.resolve([])),
    erroHeadless: nada(),
    appPronto: nada(),
    crashAnterior: vi.fn(() => Promise.resolve(null)),
    menuContextoEstado: vi.fn(() => Promise.resolve(false)),
    menuContextoDefinir: nada(),
    recentesRegistrar: nada(),
    recentesListar: vi.fn(() => Promise.resolve([])),
    recentesLimpar: nada(),
    sessaoObter: vi.fn(() => Promise.resolve({ ...sessaoPadrao })),
    sessaoSalvarCaminhos: nada(),
    sessaoDefinirAuto: nada(),
    sessaoDefinirAtualizacao: nada(),
    lerCaminho: vi.fn((caminho: string) =>
      Promise.resolve({ nome: caminho.split("/").pop()!, conteudo: caminho, caminho }),
    ),
    abrirXmls: vi.fn(() => Promise.resolve([])),
    escolherPasta: vi.fn(() => Promise.resolve(null)),
    salvarPdfComo: vi.fn(() => Promise.resolve(null)),
    exportarPdfDe: nada(),
    imprimirDocumento: nada(),
    imprimirSeAutomatico: nada(),
    fecharJanela: vi.fn(),
    abrirLink: vi.fn(),
    abrirCaminho: nada(),
    definirTituloJanela: vi.fn(),
    ouvirSoltar: vi.fn(() => () => {}),
    ouvirArquivosExternos: vi.fn(() => () => {}),
  };
}

export interface AplicacaoFalsa extends Aplicacao {
  // Replaces part of the state and tells the screen, as the real store does.
  definir(parcial: Partial<Estado>): void;
}

export function aplicacaoFalsa(
  inicial: Partial<Estado> = {},
  ponte: Ponte = ponteFalsa(),
  nucleo: Nucleo = nucleoFalso(),
): AplicacaoFalsa {
  let estado: Estado = { ...estadoVazio(), ...inicial };
  const ouvintes = new Set<() => void>();
  const definir = (parcial: Partial<Estado>) => {
    estado = { ...estado, ...parcial };
    ouvintes.forEach((o) => o());
  };
  let serie = 0;
  return {
    ponte,
    nucleo,
    nucleoCarregado: vi.fn(() => Promise.resolve()),
    definir,
    obter: () => estado,
    assinar: (ouvinte) => {
      ouvintes.add(ouvinte);
      return () => ouvintes.delete(ouvinte);
    },
    iniciar: vi.fn(() => () => {}),
    adicionarAbas: vi.fn(),
    fecharAba: vi.fn((id: string) => {
      const abas = estado.abas.filter((a) => a.id !== id);
      definir({ abas, ativa: estado.ativa === id ? (abas[0]?.id ?? "") : estado.ativa });
    }),
    setAtiva: vi.fn((id: string) => definir({ ativa: id })),
    mostrarToast: vi.fn((texto: string, erro = false) => definir({ aviso: { texto, erro, serie: ++serie } })),
    abrirRecente: vi.fn(() => Promise.resolve()),
    limparRecentes: vi.fn(() => definir({ recentes: [] })),
    marcarInteracao: vi.fn(),
    abrirArquivos: vi.fn(() => Promise.resolve()),
    abrirDialogo: vi.fn((d) => definir({ dialogo: d })),
    fecharDialogo: vi.fn(() => definir({ dialogo: null, falhas: [] })),
    imprimirAtiva: vi.fn(() => Promise.resolve()),
    exportarAtiva: vi.fn(() => Promise.resolve()),
    exportarPasta: vi.fn(() => Promise.resolve()),
    fecharPedidoLote: vi.fn(() => definir({ pedidoLote: null })),
    iniciarExecucao: vi.fn((trabalhos) => definir({ pedidoLote: null, execucao: { trabalhos, automatico: false } })),
    terminarExecucao: vi.fn((r) => definir({ execucao: null, resultado: r })),
    fecharResultado: vi.fn(() => definir({ resultado: null })),
    abrirCaminho: vi.fn(() => Promise.resolve()),
    limparErro: vi.fn(() => definir({ erroPendente: null })),
    enviarExcecao: vi.fn(() => Promise.resolve(true)),
    enviarRelato: vi.fn(() => Promise.resolve(true)),
  };
}

// A promise settled by the test, for answers that must arrive late.
export function adiada<T>() {
  let resolver!: (v: T) => void;
  let rejeitar!: (e: unknown) => void;
  const promessa = new Promise<T>((res, rej) => {
    resolver = res;
    rejeitar = rej;
  });
  return { promessa, resolver, rejeitar };
}
