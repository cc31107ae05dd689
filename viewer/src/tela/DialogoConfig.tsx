// Settings: the Explorer verbs, reopening the last files and the version
// notice. The states are asked every time the dialog opens; a box changes
// only when the host has accepted the change.
import { useEffect, useRef, useState, type ReactNode } from "react";
import type { Aplicacao } from "../contrato";
import { Dialogo } from "./Dialogo";

type Chave = "menu" | "auto" | "atualizacao";

interface Opcao {
  chave: Chave;
  titulo: ReactNode;
  texto: ReactNode;
  nota: ReactNode;
  enviar: (app: Aplicacao, valor: boolean) => Promise<void>;
  ligado: string;
  desligado: string;
  erro: string;
}

const OPCOES: readonly Opcao[] = [
  {
    chave: "menu",
    titulo: "Menu do botão direito (arquivos .xml)",
    texto: (
      <>
        Adicionar <b>“Exportar PDF”</b> e <b>“Imprimir”</b> ao clicar com o botão direito num arquivo .xml — gera o PDF
        sem abrir o aplicativo.
      </>
    ),
    nota: (
      <>
        Opcional e desligado por padrão. Aparece em <b>“Abrir com”</b> no gerenciador de arquivos. O PDF é salvo ao lado
        do arquivo XML. Não exige administrador e não altera qual programa abre o <code>.xml</code>.
      </>
    ),
    enviar: (app, valor) => app.ponte.menuContextoDefinir(valor),
    ligado: "Opções adicionadas ao menu do botão direito.",
    desligado: "Opções removidas do menu do botão direito.",
    erro: "Não foi possível alterar o menu de contexto: ",
  },
  {
    chave: "auto",
    titulo: "Ao abrir o aplicativo",
    texto: (
      <>
        Reabrir os arquivos que estavam abertos <b>da última vez</b>.
      </>
    ),
    nota: (
      <>
        Desligado por padrão — o aplicativo abre limpo. Ligado, os arquivos voltam sozinhos, sem perguntar nada. Abrir
        um <code>.xml</code> direto (duplo clique ou “abrir com”) mostra só esse arquivo. Os últimos abertos continuam à
        mão na seta ao lado de <b>“Abrir XML”</b>.
      </>
    ),
    enviar: (app, valor) => app.ponte.sessaoDefinirAuto(valor),
    ligado: "Os arquivos da última vez serão reabertos automaticamente.",
    desligado: "O aplicativo passa a abrir limpo.",
    erro: "Não foi possível salvar: ",
  },
  {
    chave: "atualizacao",
    titulo: "Aviso de versão nova",
    texto: (
      <>
        Avisar quando houver uma <b>versão nova</b> do aplicativo.
      </>
    ),
    nota: (
      <>
        Ligado por padrão. Ao abrir, o aplicativo consulta o site para comparar a versão e mostra um sino se houver
        atualização — <b>nada é instalado sozinho</b> e nenhum dado dos seus documentos é enviado. Desligado, o
        aplicativo <b>não acessa a internet em momento nenhum</b>; para saber de novidades, visite a página de download
        quando quiser.
      </>
    ),
    enviar: (app, valor) => app.ponte.sessaoDefinirAtualizacao(valor),
    ligado: "O aplicativo vai avisar quando houver versão nova.",
    desligado: "O aplicativo não vai mais acessar a internet.",
    erro: "Não foi possível salvar: ",
  },
];

// null: not answered yet.
type Valores = Record<Chave, boolean | null>;

function textoDoErro(e: unknown): string {
  return e instanceof Error ? e.message : String(e);
}

export function DialogoConfig({ app, aoFechar }: { app: Aplicacao; aoFechar: () => void }) {
  const [valores, setValores] = useState<Valores>({ menu: null, auto: null, atualizacao: null });
  const [ocupados, setOcupados] = useState<Record<Chave, boolean>>({ menu: false, auto: false, atualizacao: false });
  const montado = useRef(true);

  useEffect(() => {
    montado.current = true;
    app.ponte.menuContextoEstado().then(
      (ativo) => montado.current && setValores((v) => ({ ...v, menu: ativo })),
      () => {},
    );
    app.ponte.sessaoObter().then(
      (s) =>
        montado.current && setValores((v) => ({ ...v, auto: s.autoRestaurar, atualizacao: s.verificarAtualizacao })),
      () => {},
    );
    return () => {
      montado.current = false;
    };
  }, [app]);

  const alternar = async (opcao: Opcao) => {
    const atual = valores[opcao.chave];
    if (atual === null || ocupados[opcao.chave]) return;
    const novo = !atual;
    setOcupados((o) => ({ ...o, [opcao.chave]: true }));
    try {
      await opcao.enviar(app, novo);
      if (montado.current) setValores((v) => ({ ...v, [opcao.chave]: novo }));
      app.mostrarToast(novo ? opcao.ligado : opcao.desligado);
    } catch (e) {
      app.mostrarToast(opcao.erro + textoDoErro(e), true);
    } finally {
      if (montado.current) setOcupados((o) => ({ ...o, [opcao.chave]: false }));
    }
  };

  return (
    <Dialogo classe="config" rotulo="Configurações" aoFechar={aoFechar}>
      <h2 className="sobre-titulo config-titulo">Configurações</h2>
      {OPCOES.map((opcao) => {
        const valor = valores[opcao.chave];
        return (
          <section key={opcao.chave} className="config-secao">
            <h3 className="config-secao-titulo">{opcao.titulo}</h3>
            <label className="config-toggle">
              <input
                type="checkbox"
                checked={valor === true}
                disabled={valor === null || ocupados[opcao.chave]}
                onChange={() => void alternar(opcao)}
              />
              <span>{opcao.texto}</span>
            </label>
            <p className="config-nota">{opcao.nota}</p>
          </section>
        );
      })}
    </Dialogo>
  );
}
