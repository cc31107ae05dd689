// The update notice as the screen sees it. The check is made once per page
// (per bridge), however often the screen is built.
import { useEffect, useState } from "react";
import { verificarAtualizacao, type NovaVersao } from "../atualizacao/atualizacao";
import type { Ponte } from "../contrato";

const verificacoes = new WeakMap<Ponte, Promise<NovaVersao | null>>();

export function useNovaVersao(ponte: Ponte): NovaVersao | null {
  const [nova, setNova] = useState<NovaVersao | null>(null);
  useEffect(() => {
    let ativo = true;
    let verificacao = verificacoes.get(ponte);
    if (!verificacao) {
      verificacao = verificarAtualizacao(ponte);
      verificacoes.set(ponte, verificacao);
    }
    void verificacao.then((n) => {
      if (ativo && n) setNova(n);
    });
    return () => {
      ativo = false;
    };
  }, [ponte]);
  return nova;
}
